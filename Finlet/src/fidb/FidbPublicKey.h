#pragma once

#include "crypto/RsaPublicKey.h"

// The key that every FI-directory answer must be signed with; fixed when the
// library is built.
const RsaPublicKey& FidbPublicKey();
