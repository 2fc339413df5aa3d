/* The floor of any program that shows a folder's files with their sizes and dates:
 * one read of the directory and one status of each entry, nothing else.
 *
 *   floor DIR
 *
 * Reads DIR with readdir and calls fstatat (AT_SYMLINK_NOFOLLOW) on each entry but
 * "." and "..", relative to the directory's descriptor, then prints how many entries
 * it read and the sum of their sizes (so that no call can be left out).
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: floor DIR\n");
    return 2;
  }
  DIR* dir = opendir(argv[1]);
  if (dir == NULL) {
    perror(argv[1]);
    return 1;
  }
  const int fd = dirfd(dir);
  long entries = 0;
  long long bytes = 0;
  struct dirent* d;
  while ((d = readdir(dir)) != NULL) {
    if (strcmp(d->d_name, ".") == 0 || strcmp(d->d_name, "..") == 0) continue;
    struct stat st;
    if (fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    ++entries;
    bytes += st.st_size;
  }
  closedir(dir);
  printf("%ld entries, %lld bytes\n", entries, bytes);
  return 0;
}
