#include "reconcile/reconcile.h"
// Placeholder: filled in by the reconciliation work.
namespace veltran {
void Reconcile(TVeltran&, TPredpr&, int) {}
}  // namespace veltran
