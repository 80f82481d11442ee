# Helpers every library folder uses to register its tests, so that all tests
# run the same way: one process per test case, headless, on the virtual sound device.

# The system's interpreter: a user-level shim earlier on PATH can cost a second per start.
find_program(VELL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VELL_PYTHON)
    find_program(VELL_PYTHON NAMES python3 REQUIRED)
endif()

# GoogleTest's scratch folder (testing::TempDir): inside the build, so that what the test
# programs leave for a look after a failure neither piles up in /tmp nor outlives the next
# run, which empties it (scripts/test).
set(VELL_TEST_SCRATCH "${CMAKE_BINARY_DIR}/test-scratch")
file(MAKE_DIRECTORY "${VELL_TEST_SCRATCH}")
# The runtime folder a desktop session gives its programs. Without one the sound server's
# client library makes a folder of its own in /tmp at each start, and each start tries the
# names of all the earlier ones first: a run of the tests left hundreds there.
set(VELL_TEST_RUNTIME "${VELL_TEST_SCRATCH}/runtime")
file(MAKE_DIRECTORY "${VELL_TEST_RUNTIME}")
file(CHMOD "${VELL_TEST_RUNTIME}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(VELL_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "TESSALY_AUDIO_DEVICE=virtual"
    "TEST_TMPDIR=${VELL_TEST_SCRATCH}"
    "XDG_RUNTIME_DIR=${VELL_TEST_RUNTIME}")

# The plain build's tests say which of them start threads (scripts/testing/thread_counter.c);
# scripts/test then checks that each carries the label "threads" (check_thread_labels.py).
# The sanitizer builds leave it out: their runtimes must come first in the process.
set(VELL_THREAD_REPORT "${CMAKE_BINARY_DIR}/thread-report.txt")
if(NOT VELL_SANITIZE)
    add_library(vell_thread_counter SHARED ${PROJECT_SOURCE_DIR}/scripts/testing/thread_counter.c)
    target_link_libraries(vell_thread_counter PRIVATE ${CMAKE_DL_LIBS})
    set_target_properties(vell_thread_counter PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
    list(APPEND VELL_TEST_ENVIRONMENT
        "LD_PRELOAD=${CMAKE_BINARY_DIR}/lib/libvell_thread_counter.so"
        "VELL_THREAD_REPORT=${VELL_THREAD_REPORT}")
endif()

# vell_add_gtest(<target> SOURCES <files...> LIBRARIES <targets...> [LABELS <labels...>] [TIMEOUT <seconds>]
#                [ENVIRONMENT <NAME=value...>] [OWN_MAIN] [RUN_SERIAL])
# Builds a GoogleTest program beside its sources' build folder and registers
# every test case with CTest as its own process. OWN_MAIN: the sources bring
# their own main (for example one that creates a QCoreApplication). TIMEOUT: each
# test case's own limit, so that a hang fails in that test rather than at the
# limit of the whole run. RUN_SERIAL: no other test runs beside these; tests
# labelled realtime always run so, since other tests beside them disturb their
# measurements. ENVIRONMENT: more variables for these tests only, beside the
# common ones.
function(vell_add_gtest target)
    cmake_parse_arguments(ARG "OWN_MAIN;RUN_SERIAL" "TIMEOUT" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock Threads::Threads)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${target} PRIVATE GTest::gtest_main)
    endif()
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # The environment goes in through a launcher: gtest_discover_tests flattens
    # list-valued test properties such as ENVIRONMENT.
    set(_environment env ${VELL_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${_environment}")
    set(_props "")
    if(ARG_LABELS)
        list(JOIN ARG_LABELS "\\;" _labels)
        list(APPEND _props LABELS "${_labels}")
    endif()
    if(ARG_TIMEOUT)
        list(APPEND _props TIMEOUT ${ARG_TIMEOUT})
    endif()
    if(ARG_RUN_SERIAL OR "realtime" IN_LIST ARG_LABELS)
        list(APPEND _props RUN_SERIAL TRUE)
    endif()
    if(_props)
        list(PREPEND _props PROPERTIES)
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        ${_props})
endfunction()

# vell_add_cli_test(NAME <name> COMMAND <program> <args...>
#                   [EXPECT_EXIT <code>] [GOLDEN <file>] [STDOUT_CONTAINS <text>] [STDOUT_MATCHES <regex>]
#                   [STDERR_CONTAINS <text>])
# Runs a command-line program and checks its exit status, and optionally that its
# standard output equals a golden file, holds a text or as a whole matches a regular
# expression (Python's), or that its standard error holds a text.
function(vell_add_cli_test)
    cmake_parse_arguments(ARG "" "NAME;EXPECT_EXIT;GOLDEN;STDOUT_CONTAINS;STDOUT_MATCHES;STDERR_CONTAINS"
                          "COMMAND;LABELS" ${ARGN})
    if(NOT DEFINED ARG_EXPECT_EXIT)
        set(ARG_EXPECT_EXIT 0)
    endif()
    set(_checker ${PROJECT_SOURCE_DIR}/scripts/testing/check_command.py)
    set(_args --expect-exit ${ARG_EXPECT_EXIT})
    if(ARG_GOLDEN)
        list(APPEND _args --golden ${ARG_GOLDEN})
    endif()
    if(ARG_STDOUT_CONTAINS)
        list(APPEND _args --stdout-contains ${ARG_STDOUT_CONTAINS})
    endif()
    if(ARG_STDOUT_MATCHES)
        list(APPEND _args --stdout-matches ${ARG_STDOUT_MATCHES})
    endif()
    if(ARG_STDERR_CONTAINS)
        list(APPEND _args --stderr-contains ${ARG_STDERR_CONTAINS})
    endif()
    add_test(NAME ${ARG_NAME}
        COMMAND ${VELL_PYTHON} ${_checker} ${_args} -- ${ARG_COMMAND}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${VELL_TEST_ENVIRONMENT};VELL_THREAD_OWNER=${ARG_NAME}")
    if(ARG_LABELS)
        set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# Qt Quick tests in the AddressSanitizer build: Qt is built without frame pointers, so
# the suppressions of Qt's own exit-time leaks need full stacks to match their call sites.
# In the ThreadSanitizer build: Qt, glib and Mesa are not instrumented, so a race seen only
# inside them is left out (ignore_noninstrumented_modules); every report left has our
# code on both sides, apart from the handoffs of Qt's own that the suppressions name.
set(VELL_QT_QUICK_SANITIZER_ENVIRONMENT "")
if(VELL_SANITIZE STREQUAL "address")
    set(VELL_QT_QUICK_SANITIZER_ENVIRONMENT
        "ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/qt_quick_leaks.supp")
elseif(VELL_SANITIZE STREQUAL "thread")
    set(VELL_QT_QUICK_SANITIZER_ENVIRONMENT
        "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/qt_quick_races.supp")
endif()

# For a window test that starts another program (a fake web service, a PDF reader) once Qt's
# threads run: ThreadSanitizer stops any fork of a threaded process, though the child here
# only executes the other, uninstrumented, program. Given to vell_add_qttest's ENVIRONMENT,
# it takes the place of the options above.
set(VELL_TSAN_STARTS_PROGRAMS_ENVIRONMENT "")
if(VELL_SANITIZE STREQUAL "thread")
    set(VELL_TSAN_STARTS_PROGRAMS_ENVIRONMENT "${VELL_QT_QUICK_SANITIZER_ENVIRONMENT}:die_after_fork=0")
endif()

# vell_add_qttest(<target> SOURCES <files...> LIBRARIES <targets...> [LABELS <labels...>]
#                 [ENVIRONMENT <NAME=value...>])
# Builds a Qt Test program (QTEST_MAIN) and registers it with CTest as one test, headless.
# ENVIRONMENT: more variables for this test only, beside the common ones.
function(vell_add_qttest target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} Qt6::Test)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set(_environment ${VELL_TEST_ENVIRONMENT} ${VELL_QT_QUICK_SANITIZER_ENVIRONMENT} ${ARG_ENVIRONMENT})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${_environment}")
    if(ARG_LABELS)
        set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# vell_add_quicktest(<target> SOURCES <files...> QML_DIR <folder> LIBRARIES <targets...>)
# Builds a Qt Quick Test runner (QUICK_TEST_MAIN...) over the tst_*.qml files of QML_DIR
# and registers each file with CTest as its own test, <target>.<file name>.
function(vell_add_quicktest target)
    cmake_parse_arguments(ARG "" "QML_DIR" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} Qt6::QuickTest)
    target_compile_definitions(${target} PRIVATE QUICK_TEST_SOURCE_DIR="${ARG_QML_DIR}")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set(_environment ${VELL_TEST_ENVIRONMENT} ${VELL_QT_QUICK_SANITIZER_ENVIRONMENT})
    file(GLOB _files CONFIGURE_DEPENDS ${ARG_QML_DIR}/tst_*.qml)
    foreach(_file ${_files})
        get_filename_component(_name ${_file} NAME_WE)
        add_test(NAME ${target}.${_name} COMMAND ${target} -input ${_file})
        set_tests_properties(${target}.${_name} PROPERTIES ENVIRONMENT "${_environment}")
    endforeach()
endfunction()
