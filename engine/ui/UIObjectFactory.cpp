/*
 * Turns package item descriptions into live object trees. NewObject picks the path by item type; a
 * component goes to BuildComponent, which makes each child with BuildElement, which in turn calls
 * BuildComponent for nested components. Inside one component the order matters: controllers,
 * children, translated texts, relations and gears, button or bar settings, then transitions,
 * because later steps look up what earlier ones added. The registered extensions and a per-thread
 * nesting depth are the state shared between builds.
 */
#include "engine/ui/UIObjectFactory.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GButton.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GImage.h"
#include "engine/ui/GLabel.h"
#include "engine/ui/GList.h"
#include "engine/ui/GLoader.h"
#include "engine/ui/GProgressBar.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/Gears.h"
#include "engine/ui/Transition.h"
#include "engine/ui/Translation.h"
#include "engine/ui/UIPackage.h"

namespace engine::ui {

namespace {

// Being a function-local static, the table is created on first use, so a registration that runs
// during another file's static initialisation still finds it constructed.
std::map<std::string, UIObjectFactory::Creator, std::less<>>& Extensions() {
    static std::map<std::string, UIObjectFactory::Creator, std::less<>> extensions;
    return extensions;
}

// The default case accepts a component only if it is none of the special classes, so a GList
// registered for a plain component is refused too.
bool KindMatches(GComponent& c, ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Button: return c.asButton() != nullptr;
        case ObjectKind::Label: return c.asLabel() != nullptr;
        case ObjectKind::ProgressBar: return c.asProgress() != nullptr;
        default: return !c.asButton() && !c.asLabel() && !c.asProgress() && !c.asList();
    }
}

// An extension registered for the item's url wins if it yields an object of the item's kind. A
// null or mismatched result is logged and dropped, and the built-in class is used instead, so a
// button item still ends up as a button. `item.component` must be set.
std::unique_ptr<GComponent> NewComponentOf(const PackageItem& item) {
    const ObjectKind kind = item.component->kind;
    auto found = Extensions().find(item.url());
    if (found != Extensions().end()) {
        std::unique_ptr<GComponent> made = found->second();
        if (made && KindMatches(*made, kind)) return made;
        Log::Errorf("UIObjectFactory: the extension of {} (\"{}\") is not of the item's kind; built as plain",
                    item.url(), item.name);
    }
    switch (kind) {
        case ObjectKind::Button: return std::make_unique<GButton>();
        case ObjectKind::Label: return std::make_unique<GLabel>();
        case ObjectKind::ProgressBar: return std::make_unique<GProgressBar>();
        default: return std::make_unique<GComponent>();
    }
}

// The font of a text element: an item (id or name) of the package, else a resource path.
std::string FontFile(const PackageItem& owner, const std::string& font) {
    // The id is tried before the name. If the match is not a font item, the string is kept
    // unchanged as a resource path, just as when nothing matches.
    if (font.empty() || !owner.owner) return font;
    const PackageItem* item = owner.owner->GetItem(font);
    if (!item) item = owner.owner->GetItemByName(font);
    return item && item->type == PackageItemType::Font ? item->file : font;
}

// Runs last for an element, so the element's name replaces the item name that BuildComponent gave
// a nested component. Without a size in the element, the object keeps the one it already has, such
// as the nested component's designed size.
void ApplyCommon(GObject& o, const ElementDesc& e) {
    o.name = e.name;
    o.id = e.id;
    if (e.size) o.SetSize(e.size->x, e.size->y);
    o.SetPivot(e.pivot.x, e.pivot.y, e.anchor);
    o.SetXY(e.xy.x, e.xy.y);
    o.SetScale(e.scale.x, e.scale.y);
    o.SetRotation(e.rotation);
    o.SetAlpha(e.alpha);
    o.SetVisible(e.visible);
    o.SetTouchable(e.touchable);
    o.SetGrayed(e.grayed);
    o.SetSortingOrder(e.sortingOrder);
}

// Declared ahead because BuildElement and BuildComponent call each other.
std::unique_ptr<GObject> BuildComponent(const PackageItem& item);

// The result is not null for the kinds handled here: even a missing source component yields an
// empty GComponent, which ApplyCommon and the parent's later lookups by id rely on.
std::unique_ptr<GObject> BuildElement(const PackageItem& owner, const ElementDesc& e) {
    std::unique_ptr<GObject> out;
    switch (e.kind) {
        case ObjectKind::Graph: {
            auto g = std::make_unique<GGraph>();
            Vec2 size = e.size.value_or(Vec2{0, 0});
            switch (e.shape) {
                case ShapeType::Rect: g->DrawRect(size.x, size.y, e.lineSize, e.lineColor, e.fillColor); break;
                case ShapeType::RoundRect:
                    g->DrawRoundRect(size.x, size.y, e.fillColor, e.corner, e.lineSize, e.lineColor);
                    break;
                case ShapeType::Ellipse: g->DrawEllipse(size.x, size.y, e.fillColor, e.lineSize, e.lineColor); break;
                case ShapeType::Polygon: g->DrawPolygon(e.points, e.fillColor, e.lineSize, e.lineColor); break;
                case ShapeType::Empty: break;
            }
            out = std::move(g);
            break;
        }
        case ObjectKind::Image: {
            auto img = std::make_unique<GImage>();
            const PackageItem* sprite = UIPackage::GetItemByURL(e.src);
            // A missing sprite costs only a warning. The image object is still made, so relations,
            // gears and translations that refer to this child find it.
            if (!sprite || sprite->type != PackageItemType::Image)
                Log::Warnf("UIPackage {}: image \"{}\" shows nothing: no sprite at {}", owner.name, e.name, e.src);
            else
                img->SetSprite(sprite);
            img->SetColor(e.color);
            img->SetFillMethod(e.fillMethod);
            img->SetFillOrigin(e.fillOrigin);
            img->SetFillClockwise(e.fillClockwise);
            img->SetFillAmount(e.fillAmount);
            out = std::move(img);
            break;
        }
        case ObjectKind::Text: {
            auto t = std::make_unique<GTextField>();
            if (e.size) t->SetSize(e.size->x, e.size->y);
            t->SetFont(FontFile(owner, e.font));
            t->SetFontSize(e.fontSize);
            t->SetColor(e.textColor);
            t->SetAlign(e.align);
            t->SetVerticalAlign(e.valign);
            t->SetUBBEnabled(e.ubb);
            t->SetSingleLine(e.singleLine);
            t->SetDirection(e.direction);
            t->SetStroke(e.strokeSize, e.strokeColor);
            t->SetLetterSpacing(e.letterSpacing);
            t->SetLineSpacing(e.lineSpacing);
            t->SetAutoSize(e.autoSize);
            if (e.text) t->SetText(*e.text);
            out = std::move(t);
            break;
        }
        case ObjectKind::Loader: {
            auto l = std::make_unique<GLoader>();
            if (e.size) l->SetSize(e.size->x, e.size->y);
            l->fill = e.loaderFill;
            l->align = e.align;
            l->verticalAlign = e.valign;
            l->material = e.material;
            l->SetColor(e.color);
            l->fillMethod = e.fillMethod;
            l->fillOrigin = e.fillOrigin;
            l->fillClockwise = e.fillClockwise;
            l->SetFillAmount(e.fillAmount);
            l->SetURL(e.url);
            out = std::move(l);
            break;
        }
        case ObjectKind::List: {
            auto list = std::make_unique<GList>();
            if (e.size) list->SetSize(e.size->x, e.size->y);
            list->defaultItem = e.defaultItem;
            list->layout = e.layout;
            list->lineGap = e.lineGap;
            list->columnGap = e.columnGap;
            list->selectable = e.selectable;
            if (e.isVirtual) list->SetVirtual();
            if (e.numItems > 0) list->SetNumItems(e.numItems);
            out = std::move(list);
            break;
        }
        default: {
            // The class of the new object comes from the source item's own kind, not from
            // `e.kind`; the element's kind only leads to this branch.
            const PackageItem* src = UIPackage::GetItemByURL(e.src);
            if (src && src->type == PackageItemType::Component) out = BuildComponent(*src);
            if (!out) {
                Log::Warnf("UIPackage {}: \"{}\" is empty: no component at {}", owner.name, e.name, e.src);
                out = std::make_unique<GComponent>();
            }
            GObject& o = *out;
            // Overrides for this one use of the component. They come after BuildComponent has
            // finished, so they replace the component's own defaults; an absent optional leaves
            // the default alone. With a designed max of 100 and an element max of 20, the bar ends
            // at 20.
            if (e.text) o.SetText(*e.text);
            if (e.icon) o.SetIcon(*e.icon);
            if (e.selected)
                if (GButton* b = o.asButton()) b->SetSelected(*e.selected);
            if (GProgressBar* p = o.asProgress()) {
                if (e.max) p->SetMax(*e.max);
                if (e.value) p->SetValue(*e.value);
            }
            break;
        }
    }
    ApplyCommon(*out, e);
    return out;
}

// Components nest through their children's "src" and lists' default items; a package
// whose component contains itself (directly or through others) would recurse until the
// stack ran out. The deepest shipped nesting is a handful of levels.
constexpr int kMaxComponentNesting = 32;
// Counts the BuildComponent calls active on this thread, including those started through NewObject
// while another component is being built.
thread_local int componentNesting = 0;

std::unique_ptr<GObject> BuildComponent(const PackageItem& item) {
    // The outermost call sees 0 and the 32nd nested level sees 31; the next one sees 32 and stops.
    // It returns an empty component rather than null, so BuildElement carries on without its own
    // warning.
    if (componentNesting >= kMaxComponentNesting) {
        Log::Errorf("UIPackage {}: component \"{}\" nests more than {} components deep (does it contain itself?); "
                    "it is left empty",
                    item.owner ? item.owner->name() : std::string(), item.name, kMaxComponentNesting);
        return std::make_unique<GComponent>();
    }
    // The counter goes up only after the limit check, and Leave lowers it on any exit, exceptions
    // included. A missed decrement would add up over builds until even shallow components came out
    // empty.
    ++componentNesting;
    struct Leave {
        ~Leave() { --componentNesting; }
    } leave;
    const ComponentDesc& desc = *item.component;
    std::unique_ptr<GComponent> com = NewComponentOf(item);
    // Only the address is stored, so the item has to outlive any use of this pointer.
    com->packageItem = &item;
    com->name = item.name;
    com->SetSize(desc.size.x, desc.size.y);
    com->opaque = desc.opaque;
    com->clipChildren = desc.clip;
    // Controllers come first because the gear loop below finds them by name.
    for (const ControllerDesc& cd : desc.controllers) {
        auto c = std::make_unique<Controller>();
        c->name = cd.name;
        for (auto& page : cd.pages) c->AddPage(page);
        Controller* added = com->AddController(std::move(c));
        if (cd.selected > 0) added->SetSelectedIndex(cd.selected);  // no children yet: nothing to apply
    }
    for (const ElementDesc& e : desc.children) com->AddChild(BuildElement(item, e));
    // Translated texts replace the designed ones before gears take their defaults.
    // Item ids repeat across packages, so the table is keyed by package id + item id.
    const TranslationTable& strings = TranslationTable::active();
    // The key is that of the component being built, not of a nested child's source. For item key
    // "lby0c35" and child id "n3" the entry "lby0c35-n3" applies. A nested child has already been
    // built with its own translations, so a text set here comes later and takes precedence.
    if (!strings.empty()) {
        const std::string itemKey = TranslationTable::ItemKey(item);
        for (const ElementDesc& e : desc.children)
            if (const std::string* text = strings.Find(itemKey, e.id))
                if (GObject* child = com->GetChildById(e.id)) child->SetText(*text);
    }
    // A second pass over the children, since a relation may name a sibling that comes later in the
    // list. The child itself is found by id but the target by name; an empty target means the
    // component being built.
    for (const ElementDesc& e : desc.children) {
        GObject* child = com->GetChildById(e.id);
        for (const RelationDesc& r : e.relations) {
            GObject* target = r.target.empty() ? static_cast<GObject*>(com.get()) : com->GetChild(r.target);
            for (RelationType type : r.types) child->AddRelation(target, type);
        }
        // Pages and values are filled in before Apply, so the gear has its full data when it first
        // acts on the child, which then takes ownership of it.
        for (const GearDesc& g : e.gears) {
            auto gear = std::make_unique<GearBase>(*child, g.kind, com->GetController(g.controller));
            gear->SetDisplayPages(g.pages);
            for (auto& [page, value] : g.values) gear->SetValue(page, value);
            gear->Apply();
            child->SetGear(std::move(gear));
        }
    }
    if (GButton* b = com->asButton()) {
        b->mode = desc.mode;
        b->sound = desc.sound;
        b->soundVolume = desc.soundVolume;
    }
    // These are the item's defaults. When the bar is nested, BuildElement may still change max and
    // value afterwards, and ApplyCommon the size.
    if (GProgressBar* p = com->asProgress()) {
        p->SetMax(desc.max);
        p->SetValue(desc.value);
        p->CaptureBar();
    }
    for (const TransitionDesc& t : desc.transitions) com->AddTransition(std::make_unique<Transition>(*com, t));
    com->ConstructFromResource();
    // Autoplay waits for a separate loop after ConstructFromResource, so an extension's override
    // can already find the transitions and set hooks or values before playback starts.
    for (const TransitionDesc& t : desc.transitions)
        if (t.autoPlay)
            if (Transition* tr = com->GetTransition(t.name)) tr->Play(t.autoPlayTimes, t.autoPlayDelay);
    return com;
}

}  // namespace

// A second registration for the same url replaces the first. The url must equal the item's url()
// exactly, and components already built keep their class.
void UIObjectFactory::SetPackageItemExtension(std::string_view url, Creator creator) {
    Extensions()[std::string(url)] = std::move(creator);
}

void UIObjectFactory::RemoveAllExtensions() { Extensions().clear(); }

// Objects made here skip ApplyCommon, so they keep the item's name, and a component its designed
// size. For other item types the result is null, which callers have to expect.
std::unique_ptr<GObject> UIObjectFactory::NewObject(const PackageItem& item) {
    switch (item.type) {
        case PackageItemType::Component: return BuildComponent(item);
        case PackageItemType::Image: {
            auto img = std::make_unique<GImage>();
            img->packageItem = &item;
            img->name = item.name;
            img->SetSprite(&item);
            return img;
        }
        default:
            Log::Warnf("UIObjectFactory: \"{}\" is not a component or a sprite", item.name);
            return nullptr;
    }
}

}  // namespace engine::ui
