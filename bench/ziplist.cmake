# kestra --list on 100,000 members against unzip -Z1 (run by hand, not by
# ctest). Included from bench/CMakeLists.txt.
add_executable(ziplist_bench ${CMAKE_CURRENT_LIST_DIR}/ziplist.cpp)
# Figures of an unoptimized kestra mean little: the build type is printed.
target_compile_definitions(ziplist_bench PRIVATE KESTRA_BENCH_PROGRAM="$<TARGET_FILE:kestra>"
                           KESTRA_BENCH_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
add_dependencies(ziplist_bench kestra)
