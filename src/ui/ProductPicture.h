#pragma once

#include <QPixmap>

namespace wq {

// The product's picture: a map pin over a quill stroke, drawn at any size.
QPixmap productPicture(int size);

} // namespace wq
