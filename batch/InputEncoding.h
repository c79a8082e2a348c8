#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace miravesk::batch {

// The encoding the window's Open would read these bytes in: UTF-8 when they are valid UTF-8,
// else Windows-1251. `sample` is the start of an input; unless `atEnd`, a character cut at its
// end counts as valid.
QByteArray DetectEncoding(QByteArrayView sample, bool atEnd);

// Whether the name is an encoding that text can be read and written in.
bool IsKnownEncoding(const QByteArray& name);

} // namespace miravesk::batch
