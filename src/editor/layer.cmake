# The editor's state with undo, the editor document that notifies the views, print options
# and the print settings panel's rules, and persistence of rows and designs.
target_link_libraries(tagsmith_layer_editor PUBLIC Qt6::Core)
