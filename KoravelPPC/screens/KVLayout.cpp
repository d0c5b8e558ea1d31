/*
 * Reads the DPI and screen kind once into a KVLayout and applies the view factors, where high
 * resolution wins over square.
 */
#include "screens/KVLayout.h"

#include "shell/CKVUIHelper.h"

KVLayout KVLayout::ForWindow(HWND window) {
  DWORD dpi = CKVUIHelper::GetDpi(window);
  return KVLayout(static_cast<int>(HIWORD(dpi)), static_cast<int>(LOWORD(dpi)),
                  CKVUIHelper::IsHighResScreen(), CKVUIHelper::IsSquareScreen());
}

double KVLayout::Factor(double highResFactor, double squareFactor) const {
  if (highRes_) return highResFactor;
  if (square_) return squareFactor;
  return 1.0;
}

int KVLayout::Scaled(int n, double highResFactor, double squareFactor) const {
  // S truncates before the factor applies: 5 at 144 DPI is 7, and 7 x 1.4 gives 9, not 10.
  return static_cast<int>(S(n) * Factor(highResFactor, squareFactor));
}
