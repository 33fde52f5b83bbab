# Writes <output_root>/dataaccess/ServerSchema.h, which carries Data/schema-postgresql.sql
# inside the program; editing the .sql file re-runs the configure step.
function(piaofang_server_schema_header source_root output_root)
    set(schema ${source_root}/Data/schema-postgresql.sql)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${schema})
    file(READ ${schema} PIAOFANG_SERVER_SCHEMA)
    configure_file(${source_root}/src/dataaccess/ServerSchema.h.in ${output_root}/dataaccess/ServerSchema.h @ONLY)
endfunction()
