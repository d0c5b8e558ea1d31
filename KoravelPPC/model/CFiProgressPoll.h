// Answers the client library's progress polls of an online request from
// the request's progress sink, and remembers a cancel so that the request
// can end with the cancel code whichever phase the user stopped it in.
#pragma once

#include "CKVProgress.h"

class CFiProgressPoll {
 public:
  CKVProgress* GetSink() const { return m_sink; }
  // A new sink also starts a new request: the cancel is forgotten.
  void SetSink(CKVProgress* sink) {
    m_sink = sink;
    m_cancelled = false;
  }
  void ForgetCancel() { m_cancelled = false; }
  bool WasCancelled() const { return m_cancelled; }

  // Without a sink: go on. Else one step on the sink; false once the user
  // chose Cancel.
  bool Poll(unsigned short progress) {
    if (m_sink == nullptr) return true;
    m_sink->Step(progress);
    if (!m_sink->TakeCancelFlag()) return true;
    m_cancelled = true;
    return false;
  }

 private:
  CKVProgress* m_sink = nullptr;
  bool m_cancelled = false;
};
