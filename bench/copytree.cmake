# The copy routine on a 1 GiB file against cp, and the tree routines on
# 10,000 small files in 100 folders against cp -a and rm -rf (run by hand,
# not by ctest). Included from bench/CMakeLists.txt.
add_executable(copytree_bench ${CMAKE_CURRENT_LIST_DIR}/copytree.cpp)
target_link_libraries(copytree_bench PRIVATE kestra_platform)
