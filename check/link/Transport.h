#pragma once

#include <string>
#include <string_view>

namespace fpw {

// The byte link to one unit: a serial port, a TCP stream or a program's stdin and stdout
// (see OpenLink.h). The runner sees a link only through this class. A transport reports
// to its listener from the event loop: bytes have arrived, or the link has ended.
class Transport {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnBytesArrived() = 0;
    // The link is gone for good (closed, hung up, unplugged); `reason` is for a person.
    virtual void OnLinkLost(const std::string& reason) = 0;
  };

  virtual ~Transport() = default;

  virtual void SetListener(Listener* listener) = 0;
  // Queues `bytes` and starts sending them; false when the link is gone.
  virtual bool Write(std::string_view bytes) = 0;
  // Appends whatever has arrived since the last call to `out`.
  virtual void ReadAvailable(std::string& out) = 0;
};

}  // namespace fpw
