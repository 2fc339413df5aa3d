/* One whole process's own CPU and peak memory, for bench/run-all.sh.
 *
 *   peak COMMAND [ARG ...]
 *
 * Starts COMMAND (looked up on PATH) with posix_spawn, its standard input, output and
 * error on /dev/null, waits for it with wait4 and prints one line:
 *
 *   CPU_MS PEAK_KIB EXIT
 *
 * CPU_MS is the child's user + system time (all its threads; its own children only
 * when it waited for them), PEAK_KIB the kernel's ru_maxrss of the child, EXIT its exit
 * status (128 + the signal when a signal ended it).
 *
 * Why a program of its own: the kernel's ru_maxrss of a child is the larger of the
 * child's own peak and the resident set of the process it was started from, carried
 * over at exec (a child forked or vforked from a Python interpreter of 14 MiB reads at
 * least 14 MiB, whatever it ran). Started from this small process, built statically
 * when the C library allows it, the floor that carries over is this program's own,
 * well under a mebibyte, below any program it measures (`true` reads about 1 MiB).
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: peak COMMAND [ARG ...]\n");
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  pid_t pid;
  int failed = posix_spawnp(&pid, argv[1], &actions, NULL, argv + 1, environ);
  if (failed != 0) {
    fprintf(stderr, "peak: cannot start %s: %s\n", argv[1], strerror(failed));
    return 2;
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) {
    perror("peak: wait4");
    return 2;
  }
  double cpu_ms = 1000.0 * (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  printf("%.3f %ld %d\n", cpu_ms, usage.ru_maxrss, exit_status);
  return 0;
}
