# The files of the model library: the script document, its format, reader,
# writer, clipboard data and insertion rules (all of src/script), with the
# widget-free platform adapters and the shared defaults they rest on. Paths
# are relative to src/; the fuzzers list the same files.
file(GLOB TARVO_MODEL_SCRIPT CONFIGURE_DEPENDS
    RELATIVE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/script/*.cpp
    ${CMAKE_CURRENT_LIST_DIR}/script/*.h)
set(TARVO_MODEL_SOURCES
    ${TARVO_MODEL_SCRIPT}
    platform/debuglog.cpp platform/debuglog.h
    platform/dialogs.cpp platform/dialogs.h
    platform/filemeta.cpp platform/filemeta.h
    platform/filewriter.cpp platform/filewriter.h
    platform/folders.cpp platform/folders.h
    platform/fontsubstitutes.cpp platform/fontsubstitutes.h
    platform/plainxml.cpp platform/plainxml.h
    platform/undostep.h
    platform/userfile.cpp platform/userfile.h
    platform/xmldom.cpp platform/xmldom.h
    foundation/filetypes.cpp foundation/filetypes.h
    foundation/numbers.cpp foundation/numbers.h
    foundation/realeasyprefs.cpp foundation/realeasyprefs.h
    foundation/scriptglobals.cpp foundation/scriptglobals.h)
