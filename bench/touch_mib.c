/* A program of known size, to check how bench/run-all.sh reads peak memory:
 *
 *   touch_mib N
 *
 * maps N MiB of anonymous memory and writes one byte in each of its pages, so that its
 * resident set grows by exactly N MiB over the few hundred KiB of any small C program,
 * then exits.
 */
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: touch_mib N\n");
    return 2;
  }
  size_t bytes = (size_t)strtoul(argv[1], NULL, 10) << 20;
  long page = sysconf(_SC_PAGESIZE);
  volatile char* memory = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    perror("touch_mib: mmap");
    return 1;
  }
  for (size_t at = 0; at < bytes; at += (size_t)page) memory[at] = 1;
  return 0;
}
