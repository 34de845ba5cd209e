#pragma once

#include <optional>
#include <string>

#include "lobby/LoginActions.h"
#include "lobby/paint/PaintableTexture.h"
#include "platform/core/Component.h"
#include "platform/image/Image.h"

namespace hh {

class LoadAllPic;

// The workshop's controller: the tool chosen by the visible tool panel, painting with the
// pointer on the model, colour, camera moves, saving, the saved-looks list and settings
// panels, and the first-time notice.
class Tools : public Component, public LoginActions {
    HH_COMPONENT(Tools)
  public:
    enum class Tool { None, Brush, Fill, Eraser, Picture };

    Ref<GameObject> Model;
    Ref<PaintableTexture> paintable;
    Ref<GameObject> pngname;  // shows the name the picture is saved under
    Color color = Color::black();
    Ref<GameObject> paint, drink, ease, image;  // cursor pictures
    Ref<GameObject> Paint, Drink, Ease, Image;  // tool panels
    Ref<GameObject> paint_brush, paintinplatte;
    Ref<GameObject> save, savesuccess, my_Skins, Setting, NoticeforGHS;
    Ref<LoadAllPic> load;
    Ref<GameObject> message;        // a short notice (refused picture, failed save ...)
    Ref<GameObject> colorField;     // six hex digits typed by the player
    Ref<GameObject> brushSizeText;  // shows the brush size

    void start() override;
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;
    bool runAction(std::string_view name, const std::string& argument) override;

    // Saving.
    void savepng();
    void savepng2();
    // Colour from six hex digits, without "#"; false (nothing changes) when it does not parse.
    bool ChangePaintColor(const std::string& colorstring);
    // Camera.
    void Zoomin();
    void Zoomout();
    void left();
    void right();
    void up();
    void down();
    void Reset();
    // Panels and notices.
    void SwitchSkin();
    void SwitchSetting();
    void NotNoticeAnyMore();
    void backtologin();

    // The tool panel shown decides the tool.
    void selectTool(Tool t);
    Tool currentTool() const;
    bool undo();
    void setBrushSize(int radius);
    void setStampPicture(hh::Image picture) { stamp_ = std::move(picture); }
    const std::optional<hh::Image>& stampPicture() const { return stamp_; }
    // A short notice for the player.
    void tell(const std::string& text);
    // The saved name shown beside the model follows PNGName.
    void showName();

  private:
    void pointer();
    void wheel();
    void follow(Ref<GameObject>& cursor, bool shown);
    void showColor();
    void afterSave(const std::string& fileName);

    std::optional<hh::Image> stamp_;
    int finger_ = -1;  // the touch painting now
    bool stroking_ = false;
};

}  // namespace hh
