# Writes <output_root>/dataaccess/ServerSchema.h and LocalSchema.h, which carry
# Data/schema-postgresql.sql and Data/schema.sql inside the program; editing either .sql file
# re-runs the configure step.
function(piaofang_server_schema_header source_root output_root)
    set(schema ${source_root}/Data/schema-postgresql.sql)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${schema})
    file(READ ${schema} PIAOFANG_SERVER_SCHEMA)
    configure_file(${source_root}/src/dataaccess/ServerSchema.h.in ${output_root}/dataaccess/ServerSchema.h @ONLY)
    set(local_schema ${source_root}/Data/schema.sql)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${local_schema})
    file(READ ${local_schema} PIAOFANG_LOCAL_SCHEMA)
    configure_file(${source_root}/src/dataaccess/LocalSchema.h.in ${output_root}/dataaccess/LocalSchema.h @ONLY)
endfunction()
