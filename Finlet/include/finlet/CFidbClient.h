#pragma once

#include "finlet/CFinletClientBase.h"
#include "finlet/Export.h"
#include "finlet/PasswordCriteria.h"

class Stream;

// Client of the FI-directory service that keeps the list of institutions
// current. Error codes and messages as CFinlet's.
class FINLET_API CFidbClient : public CFinletClientBase {
 public:
  class MUpdateFiListEventHandler : public MEventHandler {
   public:
    virtual int OnAddFi(unsigned long uid, const char* name) = 0;
    virtual int OnModifyFi(unsigned long uid, const char* name) = 0;
    // The result is ignored.
    virtual int OnDeleteFi(unsigned long uid) = 0;
    virtual int OnChangeNumber(unsigned long changeNumber) = 0;

   protected:
    ~MUpdateFiListEventHandler() = default;
  };
  class MUpdateFiItemEventHandler : public MEventHandler {
   public:
    // Each of url to appVersion is null when the answer lacks it.
    virtual int OnFiItem(unsigned long uid, unsigned long version, const char* url,
                         const char* org, const char* fid, const char* appId,
                         const char* appVersion) = 0;

   protected:
    ~MUpdateFiItemEventHandler() = default;
  };

  CFidbClient();
  CFidbClient(const CFidbClient& other);
  CFidbClient& operator=(const CFidbClient& other);
  ~CFidbClient();

  bool UpdateFiList(unsigned long changeNumber, MUpdateFiListEventHandler& handler);
  bool UpdateFiItem(unsigned long uid, unsigned long version, MUpdateFiItemEventHandler& handler);

 protected:
  bool VerifyServerDigitalSignature(Stream& stream);

 private:
  friend class CFidbClientTestAccess;

  bool BuildUpdateFiListRequest(unsigned long changeNumber, Stream& stream);
  bool BuildUpdateFiItemRequest(unsigned long uid, unsigned long version, Stream& stream);
  bool ProcessUpdateFiListResponse(Stream& stream, MUpdateFiListEventHandler& handler);
  bool ProcessUpdateFiItemResponse(Stream& stream, MUpdateFiItemEventHandler& handler);
};
