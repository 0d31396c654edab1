#pragma once
// A picture on a node. Its content size is the picture's pixel size, as the picture catalogue
// reads it from the file's header (engine/picture/PictureCatalogue.h); a missing picture, or one
// whose header is refused, logs one line naming it and shows a placeholder of the placeholder's
// size (kPlaceholderSize), whatever the file claims.
#include <memory>
#include <string>

#include "engine/picture/PictureLimits.h"
#include "engine/scene/Node.h"
#include "engine/scene/PictureName.h"

namespace engine {

class Sprite : public Node {
public:
    static constexpr Size kPlaceholderSize = picture::kPlaceholderSize;

    static std::shared_ptr<Sprite> create(const std::string& picture);

    // Shows another picture; the content size follows it.
    void setPicture(const std::string& picture);
    void setPicture(PictureName picture);
    const std::string& picture() const { return picture_.str(); }
    PictureName pictureName() const { return picture_; }
    bool isPlaceholder() const { return placeholder_; }

    void setFlippedX(bool f) { flippedX_ = f; }
    bool isFlippedX() const { return flippedX_; }

    Sprite();

private:
    PictureName picture_;
    bool placeholder_ = false;
    bool flippedX_ = false;
};

}  // namespace engine
