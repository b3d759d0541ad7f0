# Adding one 1 KiB file to a 200 MiB archive of each kind through its
# front-end, against the Linux archiver (run by hand, not by ctest).
# Included from bench/CMakeLists.txt.
add_executable(addone_bench ${CMAKE_CURRENT_LIST_DIR}/addone.cpp)
target_link_libraries(addone_bench PRIVATE kestra_drivers kestra_test_user)
target_compile_definitions(addone_bench PRIVATE KESTRA_BENCH_TOOLS="${KESTRA_TOOLS_DIR}"
                           KESTRA_BENCH_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
add_dependencies(addone_bench kestra_tools)
