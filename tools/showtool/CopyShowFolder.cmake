# cmake -DFROM=<show folder> -DTO=<folder> [-DBLOCK=<name>] -P CopyShowFolder.cmake
# Makes TO a fresh copy of the show folder FROM, for commands that write into a show;
# BLOCK names a folder to create inside the copy, taking that file name.
file(REMOVE_RECURSE "${TO}")
file(COPY "${FROM}/" DESTINATION "${TO}")
if(BLOCK)
    file(MAKE_DIRECTORY "${TO}/${BLOCK}")
endif()
