#pragma once

// How a window's left column draws its event boxes, switched by View Thumbs:
// thumbnails give the boxes of clips and graphics a media area.
enum class ViewType { Normal, Thumbnails };
