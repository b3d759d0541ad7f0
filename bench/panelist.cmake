# A pane listing 100,000 files against ls -l, and opening a ZIP archive of
# 100,000 members against unzip -Z1 (run by hand, not by ctest). Included
# from bench/CMakeLists.txt.
add_executable(panelist_bench ${CMAKE_CURRENT_LIST_DIR}/panelist.cpp)
target_link_libraries(panelist_bench PRIVATE kestra_app kestra_browser)
