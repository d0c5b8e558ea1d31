// The OFX 1.6 DTD with OpenSP's SGML declaration, for benchmarks that set
// the OFX library against `onsgmls` (packages opensp and libofx7).
#pragma once

#include <unistd.h>

#include <string>

namespace bench {

// The folder holding ofx160.dtd and opensp.dcl as Debian's libofx package
// installs them; empty when they are not there.
inline std::string OfxDtdFolder() {
  for (const char* folder : {"/usr/share/libofx7/libofx/dtd", "/usr/share/libofx/libofx/dtd"}) {
    const std::string dtd = std::string(folder) + "/ofx160.dtd";
    if (access(dtd.c_str(), R_OK) == 0 && access((std::string(folder) + "/opensp.dcl").c_str(), R_OK) == 0)
      return folder;
  }
  return "";
}

}  // namespace bench
