# Processor time of Kestra while it waits for a session (run by hand, not by
# ctest). Included from bench/CMakeLists.txt.
add_executable(session_wait_cpu ${CMAKE_CURRENT_LIST_DIR}/session_wait_cpu.cpp)
target_link_libraries(session_wait_cpu PRIVATE kestra_session Qt6::Core)
target_compile_definitions(session_wait_cpu PRIVATE KESTRA_BENCH_PROGRAM_DIR="${KESTRA_PROGRAM_DIR}")
add_dependencies(session_wait_cpu vantor)
