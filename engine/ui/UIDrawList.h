#pragma once
// What the UI asks a renderer to draw: a flat list of items in painter's order (first item
// at the back), each in UI root coordinates with its own transform, opacity and clip.
// Built by GRoot::CollectDrawItems; a renderer multiplies by GRoot::contentScaleFactor()
// to reach screen pixels. The UI library itself never draws.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UITypes.h"

namespace engine::ui {

class UINativeObject;

enum class UIDrawKind {
    Rect,         // filled rectangle (fill), optional outline (lineColor, lineSize)
    RoundRect,    // as Rect with corner radius
    Ellipse,      // inscribed in the local rect
    Polygon,      // points in local coordinates
    Image,        // a sprite, optionally partly filled (fillMethod/fillAmount)
    Text,         // one run of text on one line, already laid out
    NativeObject, // a 3D object or particle effect hosted in a graph holder
};

struct UIDrawItem {
    UIDrawKind kind = UIDrawKind::Rect;
    Affine transform;  // local -> UI root coordinates
    Rect local;        // the item's box in its local coordinates (usually 0,0,w,h)
    Rect clip;         // in UI root coordinates; draw nothing outside it
    float alpha = 1;   // inherited opacity, multiplied down the tree (0..1)
    bool grayed = false;  // draw desaturated
    Color color;       // fill colour (shapes), tint (images), text colour

    // Shapes
    Color lineColor;
    float lineSize = 0;     // outline width, pixels; 0 = none
    float cornerRadius = 0; // RoundRect
    std::vector<Vec2> points;  // Polygon

    // Images: the texture file (a resource path) and the source rectangle in it, pixels.
    std::string texture;
    Rect source;
    bool hasScale9 = false;
    Rect scale9;  // the stretchable middle of the source, pixels relative to source
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1
    std::string material;  // loaders: an optional material resource path

    // Text: the run's text, its font (a resource path) and size; `local` is the run's box
    // (its left edge already placed for the field's alignment and direction).
    std::string text;
    std::string font;
    float fontSize = 0;
    bool bold = false, italic = false, underline = false;
    bool rightToLeft = false;
    Color strokeColor;
    float strokeSize = 0;

    // NativeObject: not owned; valid while the holder lives.
    UINativeObject* native = nullptr;
};

// Something outside the UI shown inside it (a particle effect rendered into a graph
// holder). The renderer knows the concrete type; the UI only keeps it alive.
class UINativeObject {
public:
    virtual ~UINativeObject() = default;
};

}  // namespace engine::ui
