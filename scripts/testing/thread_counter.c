/* Preloaded into every test of the plain build: the first thread a process starts adds one
 * line to the file $VELL_THREAD_REPORT, naming $VELL_THREAD_OWNER (the test, where its
 * runner sets it) or else the program. scripts/testing/check_thread_labels.py then finds
 * the tests that start threads without the label "threads" that puts them under the
 * thread sanitizer. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*CreateFunction)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

static atomic_int reported;

static void Report(void)
{
    const char* path = getenv("VELL_THREAD_REPORT");
    if (path == NULL || *path == '\0' || atomic_exchange(&reported, 1))
        return;
    char line[PATH_MAX + 2];
    const char* owner = getenv("VELL_THREAD_OWNER");
    size_t length;
    if (owner != NULL && *owner != '\0') {
        length = strlen(owner) < PATH_MAX ? strlen(owner) : PATH_MAX;
        memcpy(line, owner, length);
    } else {
        const ssize_t read = readlink("/proc/self/exe", line, PATH_MAX);
        length = read > 0 ? (size_t)read : 0;
    }
    line[length++] = '\n';
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    /* One write per line: lines of processes running side by side do not mix. */
    (void)!write(fd, line, length);
    close(fd);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument)
{
    static CreateFunction next;
    if (next == NULL)
        next = (CreateFunction)dlsym(RTLD_NEXT, "pthread_create");
    Report();
    return next(thread, attributes, start, argument);
}
