# Copies SOURCE_DIR into TARGET_DIR without replacing anything that exists there,
# then creates the database from the schema when there is none yet.
file(GLOB_RECURSE sourceFiles RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(relative IN LISTS sourceFiles)
    set(target ${TARGET_DIR}/${relative})
    if(relative MATCHES "^schema(-postgresql)?\\.sql$" OR NOT EXISTS ${target})
        get_filename_component(targetFolder ${target} DIRECTORY)
        file(MAKE_DIRECTORY ${targetFolder})
        file(COPY_FILE ${SOURCE_DIR}/${relative} ${target})
    endif()
endforeach()

if(NOT EXISTS ${TARGET_DIR}/Data.db)
    execute_process(COMMAND ${CREATE_DATABASE} ${TARGET_DIR}/schema.sql ${TARGET_DIR}/Data.db
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not create ${TARGET_DIR}/Data.db")
    endif()
endif()
