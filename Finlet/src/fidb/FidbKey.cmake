# The FI-directory server's RSA public key and host are settings of the
# build. The key file holds lines "bits <n>", "modulus <hex>" and
# "exponent <hex>"; its numbers are compiled into the library, and nothing at
# run time can make the library trust another key.
set(FINLET_FIDB_PUBLIC_KEY_FILE "${CMAKE_CURRENT_LIST_DIR}/FidbServerKey.txt" CACHE FILEPATH
    "RSA public key of the FI-directory server, compiled into the library")
set(FINLET_FIDB_SERVER_HOST "fidb.koravel.example" CACHE STRING
    "Host name of the FI-directory server")

# Writes <output_dir>/FidbPublicKeyData.h from a key file.
function(finlet_generate_fidb_key key_file output_dir)
  if(NOT EXISTS "${key_file}")
    message(FATAL_ERROR "FI-directory key file not found: ${key_file}")
  endif()
  file(STRINGS "${key_file}" lines REGEX "^(bits|modulus|exponent)[ \t]+[0-9A-Fa-f]+[ \t]*$")
  foreach(line ${lines})
    string(REGEX MATCH "^([a-z]+)[ \t]+([0-9A-Fa-f]+)" _ "${line}")
    set(key_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  if(NOT key_bits OR NOT key_modulus OR NOT key_exponent)
    message(FATAL_ERROR "${key_file} needs the lines bits, modulus and exponent")
  endif()
  foreach(part modulus exponent)
    string(LENGTH "${key_${part}}" digits)
    math(EXPR odd "${digits} % 2")
    if(odd)
      set(key_${part} "0${key_${part}}")
      math(EXPR digits "${digits} + 1")
    endif()
    if(digits GREATER 256)
      message(FATAL_ERROR "${key_file}: the ${part} is longer than 1,024 bits")
    endif()
    string(REGEX REPLACE "([0-9A-Fa-f][0-9A-Fa-f])" "0x\\1," key_${part}_bytes "${key_${part}}")
  endforeach()
  if(key_bits GREATER 1024)
    message(FATAL_ERROR "${key_file}: keys of up to 1,024 bits only")
  endif()
  file(CONFIGURE OUTPUT "${output_dir}/FidbPublicKeyData.h" CONTENT
"// Generated from ${key_file}.
#pragma once
inline constexpr unsigned kFidbKeyBits = ${key_bits};
inline constexpr unsigned char kFidbKeyModulus[] = {${key_modulus_bytes}};
inline constexpr unsigned char kFidbKeyExponent[] = {${key_exponent_bytes}};
")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${key_file}")
endfunction()

finlet_generate_fidb_key("${FINLET_FIDB_PUBLIC_KEY_FILE}" "${CMAKE_CURRENT_BINARY_DIR}/fidb_key")
target_include_directories(finlet_key PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/fidb_key")
set_property(SOURCE "${CMAKE_CURRENT_LIST_DIR}/FidbServerLocation.cpp" APPEND PROPERTY
  COMPILE_DEFINITIONS "FINLET_FIDB_SERVER_HOST=\"${FINLET_FIDB_SERVER_HOST}\"")
