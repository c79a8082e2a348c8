# Runs lupdate over the batch program's sources into a copy of its translation and fails unless
# the copy comes out unchanged: every text the sources hold is there, none is left over.
#   cmake -DLUPDATE=... -DSOURCES=<batch folder> -DTRANSLATION=<.ts> -DWORK=<scratch> -P this file
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(copy ${WORK}/miravesk-recode_ru.ts)
file(COPY_FILE ${TRANSLATION} ${copy})
execute_process(
    COMMAND ${LUPDATE} -silent -locations none -no-obsolete -source-language en
            -target-language ru ${SOURCES} -ts ${copy}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${status})")
endif()
file(READ ${TRANSLATION} before)
file(READ ${copy} after)
if(NOT before STREQUAL after)
    execute_process(COMMAND diff -u ${TRANSLATION} ${copy})
    message(FATAL_ERROR "${TRANSLATION} is not current: refresh it with lupdate as the README "
                        "says and translate the new texts")
endif()
