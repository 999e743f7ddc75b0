// Records every byte that the terminal it runs in receives from the keyboard, for the
// end-to-end tests: usage `fpw_key_recorder FILE`. The terminal is put into raw mode, so
// that nothing is interpreted on the way (Ctrl+C stays the byte 3, Enter arrives as CR)
// and a line without its Enter is recorded as far as it came. FILE is created empty at
// start, which tells that the recorder is reading, and each byte is appended at once.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fpw_key_recorder FILE\n");
    return 2;
  }
  termios raw{};
  if (tcgetattr(STDIN_FILENO, &raw) == 0) {
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  const int record = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  if (record < 0) {
    std::perror(argv[1]);
    return 2;
  }
  char byte = 0;
  while (read(STDIN_FILENO, &byte, 1) == 1) {
    if (write(record, &byte, 1) != 1) return 2;
  }
  return 0;
}
