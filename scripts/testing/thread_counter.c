/* Preloaded into every test of the plain build: the first thread of the program's own that
 * a process starts adds one line to the file $VELL_THREAD_REPORT, naming
 * $VELL_THREAD_OWNER (the test, where its runner sets it) or else the program.
 * scripts/testing/check_thread_labels.py then finds the tests that start threads without
 * the label "threads" that puts them under the thread sanitizer.
 * A thread is the program's own when its start routine lies in the program, or, for
 * std::thread and QThread, whose start routines lie in their libraries, when the object
 * handed to the routine (the callable's state, the QThread) has its virtual table there.
 * Threads that libraries start for themselves (Qt's loaders, glib, Mesa) run no code of
 * the program's and are not counted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <pthread.h>
#include <stdint.h>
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

struct Search {
    uintptr_t address;
    int index;
    int found;
};

static int Visit(struct dl_phdr_info* info, size_t size, void* data)
{
    (void)size;
    struct Search* search = data;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)* header = &info->dlpi_phdr[i];
        const uintptr_t start = info->dlpi_addr + header->p_vaddr;
        if (header->p_type == PT_LOAD && search->address >= start && search->address < start + header->p_memsz) {
            search->found = search->index;
            return 1;
        }
    }
    ++search->index;
    return 0;
}

/* The first object dl_iterate_phdr visits is the program itself. */
static int InProgram(const void* address)
{
    struct Search search = {(uintptr_t)address, 0, -1};
    dl_iterate_phdr(Visit, &search);
    return search.found == 0;
}

static int ProgramsOwn(void* (*start)(void*), void* argument)
{
    if (InProgram((const void*)start))
        return 1;
    Dl_info library;
    if (argument == NULL || !dladdr((const void*)start, &library) || library.dli_fname == NULL)
        return 0;
    if (strstr(library.dli_fname, "libstdc++") == NULL && strstr(library.dli_fname, "libQt6Core") == NULL)
        return 0;
    return InProgram(*(void* const*)argument);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument)
{
    static CreateFunction next;
    if (next == NULL)
        next = (CreateFunction)dlsym(RTLD_NEXT, "pthread_create");
    if (ProgramsOwn(start, argument))
        Report();
    return next(thread, attributes, start, argument);
}
