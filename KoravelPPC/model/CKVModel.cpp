#include "model/CKVModel.h"

#include "model/CKVCipher.h"
#include "model/CKVPreferences.h"

namespace {

// Used until the shell installs its host: shows nothing.
class SilentHost : public CKVModelHost {
 public:
  int ShowMessage(UINT, UINT, UINT) override { return kIdOk; }
  void SetBusy(bool) override {}
  COLORREF GetSystemColor(int) override { return RGB(255, 255, 255); }

 private:
  static constexpr int kIdOk = 1;
};

}  // namespace

CKVModel& CKVModel::GetInstance() {
  static CKVModel* model = new CKVModel();  // never freed
  return *model;
}

CKVModel::CKVModel() : cipher_(std::make_unique<CKVCipher>()) {}

CKVModel::~CKVModel() = default;

CKVModelHost& CKVModel::GetHost() const {
  static SilentHost silent;
  return host_ != nullptr ? *host_ : silent;
}
