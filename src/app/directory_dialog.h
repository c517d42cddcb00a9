#pragma once
// The directory-selection dialog of the "..." buttons.

#include <QString>

class QWidget;

namespace veltran {

// Shows the directory tree and lets the user type a path; a typed directory
// that does not exist is created after asking. It opens at `start` when that
// is an existing directory. Returns the chosen directory, or an empty text
// when the user cancels.
QString ChooseDirectory(QWidget* parent, const QString& start);

}  // namespace veltran
