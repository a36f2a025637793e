# Sheet grid, slots, print list and sheet presets: pure functions over the records.
target_link_libraries(tagsmith_layer_layout PUBLIC Qt6::Core)
