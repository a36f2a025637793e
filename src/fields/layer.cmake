# Field templates: "{name} – {money(price, "EUR")}" filled per label. ICU formats numbers,
# amounts and dates; the error texts come from the message catalogs.
target_link_libraries(tagsmith_layer_fields PRIVATE PkgConfig::ICU)
target_link_libraries(tagsmith_layer_fields PUBLIC Qt6::Core)
