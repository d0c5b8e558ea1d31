// Preloaded into a program under test ($LD_PRELOAD): counts the calls that
// change files (creating opens, writes to regular files, syncs, renames,
// removals, new folders, truncations) and kills the process with SIGKILL
// at the call number asked for, before that call is made. The counter is
// a file named by $KORAVEL_KILL_COUNTER, shared with the test through a
// mapping (KilledAtFileCall.h): nothing is counted until the test arms it.
// For tests only.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "KillAtFileCallLayout.h"

static struct KillCounter* counter;

__attribute__((constructor)) static void MapCounter(void) {
  const char* path = getenv(KORAVEL_KILL_COUNTER_VARIABLE);
  // Programs this one starts run without it.
  unsetenv("LD_PRELOAD");
  if (path == NULL) return;
  int (*realOpen)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
  const int fd = realOpen(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  void* mapped = mmap(NULL, sizeof(struct KillCounter), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (mapped != MAP_FAILED) counter = (struct KillCounter*)mapped;
}

// Counts one changing call; the process ends here at the call asked for.
static void Count(void) {
  if (counter == NULL) return;
  const uint64_t killAt = atomic_load(&counter->killAt);
  if (killAt == 0) return;
  const uint64_t call = atomic_fetch_add(&counter->calls, 1) + 1;
  if (call >= killAt) {
    atomic_store(&counter->killed, 1);
    kill(getpid(), SIGKILL);
    for (;;) pause();
  }
}

static void CountWriteTo(int fd) {
  struct stat status;
  if (fd > 2 && counter != NULL && atomic_load(&counter->killAt) != 0 && fstat(fd, &status) == 0 &&
      S_ISREG(status.st_mode))
    Count();
}

static void CountOpen(int flags) {
  if ((flags & (O_CREAT | O_TRUNC)) != 0) Count();
}

// The next definition of the call (the C library's), looked up once.
#define REAL(name)                                                        \
  ({                                                                      \
    static __typeof__(&name) real_##name;                                 \
    if (real_##name == NULL) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name); \
    real_##name;                                                          \
  })

ssize_t write(int fd, const void* data, size_t size) {
  CountWriteTo(fd);
  return REAL(write)(fd, data, size);
}
ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  CountWriteTo(fd);
  return REAL(pwrite)(fd, data, size, at);
}
ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
  CountWriteTo(fd);
  return REAL(pwrite64)(fd, data, size, at);
}
ssize_t writev(int fd, const struct iovec* parts, int count) {
  CountWriteTo(fd);
  return REAL(writev)(fd, parts, count);
}
int fsync(int fd) {
  Count();
  return REAL(fsync)(fd);
}
int fdatasync(int fd) {
  Count();
  return REAL(fdatasync)(fd);
}
int ftruncate(int fd, off_t size) {
  Count();
  return REAL(ftruncate)(fd, size);
}
int ftruncate64(int fd, off_t size) {
  Count();
  return REAL(ftruncate64)(fd, size);
}
int rename(const char* from, const char* to) {
  Count();
  return REAL(rename)(from, to);
}
int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  Count();
  return REAL(renameat)(fromFolder, from, toFolder, to);
}
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  Count();
  return REAL(renameat2)(fromFolder, from, toFolder, to,
                                                                               flags);
}
int unlink(const char* path) {
  Count();
  return REAL(unlink)(path);
}
int unlinkat(int folder, const char* path, int flags) {
  Count();
  return REAL(unlinkat)(folder, path, flags);
}
int mkdir(const char* path, mode_t mode) {
  Count();
  return REAL(mkdir)(path, mode);
}
int mkdirat(int folder, const char* path, mode_t mode) {
  Count();
  return REAL(mkdirat)(folder, path, mode);
}

// The opens, with and without the fortified checks.
static mode_t ModeOf(int flags, va_list arguments) {
  return (flags & (O_CREAT | __O_TMPFILE)) != 0 ? (mode_t)va_arg(arguments, int) : 0;
}
int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  CountOpen(flags);
  return REAL(open)(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  CountOpen(flags);
  return REAL(open64)(path, flags, mode);
}
int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  CountOpen(flags);
  return REAL(openat)(folder, path, flags, mode);
}
int openat64(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  CountOpen(flags);
  return REAL(openat64)(folder, path, flags, mode);
}
int __open_2(const char* path, int flags) {
  CountOpen(flags);
  return REAL(__open_2)(path, flags);
}
int __open64_2(const char* path, int flags) {
  CountOpen(flags);
  return REAL(__open64_2)(path, flags);
}
int __openat_2(int folder, const char* path, int flags) {
  CountOpen(flags);
  return REAL(__openat_2)(folder, path, flags);
}
int __openat64_2(int folder, const char* path, int flags) {
  CountOpen(flags);
  return REAL(__openat64_2)(folder, path, flags);
}
