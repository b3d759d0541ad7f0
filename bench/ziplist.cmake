# kestra --list on 100,000 members against unzip -Z1 (run by hand, not by
# ctest). Included from bench/CMakeLists.txt.
add_executable(ziplist_bench ${CMAKE_CURRENT_LIST_DIR}/ziplist.cpp)
target_compile_definitions(ziplist_bench PRIVATE KESTRA_BENCH_PROGRAM="$<TARGET_FILE:kestra>")
add_dependencies(ziplist_bench kestra)
