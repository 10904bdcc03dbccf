# Applied to the whole tree so that the libraries and the tests agree on the runtime.
if(BRISCA_SANITIZE)
  string(REPLACE ";" "," _brisca_san "${BRISCA_SANITIZE}")
  # Line tables (-g1) are all a report needs for its file:line frames.
  add_compile_options(-fsanitize=${_brisca_san} -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=${_brisca_san})
  if("undefined" IN_LIST BRISCA_SANITIZE)
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
