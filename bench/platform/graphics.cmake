# One frame's draw submission on the recording backend (400 sprites, 40 labels).
tilewick_bench(bench_frame_submission ${CMAKE_CURRENT_SOURCE_DIR}/FrameSubmitBench.cpp)
target_link_libraries(bench_frame_submission PRIVATE tilewick_platform_desktop)
