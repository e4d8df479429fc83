/*
 * Builds the base-settings panel in its constructor: eight pictures in two rows of four on a ring,
 * and a short block of links. No arrows are drawn, as the pictures have no order among them.
 */
#include "shell/Xtdh_JcptUnt.h"

TXtdh_JcptFrm::TXtdh_JcptFrm()
    : TXtdh_PanelBase(QStringLiteral("Xtdh_JcptFrm"), QStringLiteral("基础设置"))
{
    addFlowBand({20, 10, 720, 376});
    constexpr int left = 60, step = 180, r0 = 76, r1 = 226;
    constexpr int hw = TXtdh_NavEntry::PictureWidth / 2, hh = TXtdh_NavEntry::PictureHeight / 2;
    // The ring runs through the centres of the four corner pictures, hence the half sizes. It is
    // added after the band, which would otherwise paint over it.
    addRing(QRectF(left + hw, r0 + hh, 3 * step, r1 - r0), 36);
    addPicture("Image19", "客户", NavGlyph::Customer, {left, r0}, "Base_KhAct");
    addPicture("Image2", "供应商", NavGlyph::Supplier, {left + step, r0}, "Base_GysAct");
    addPicture("Image18", "物料信息", NavGlyph::Material, {left + 2 * step, r0}, "Base_GoodsAct");
    addPicture("Image6", "基础信息", NavGlyph::Settings, {left + 3 * step, r0}, "Base_AllBaseSetAct");
    addPicture("Image7", "员工信息", NavGlyph::Staff, {left, r1}, "Base_clerkAct");
    addPicture("Image8", "刀模库", NavGlyph::Die, {left + step, r1}, "Scgl_Reg_DmAct");
    addPicture("Image3", "常用规格", NavGlyph::Size, {left + 2 * step, r1}, "Base_StyleAct");
    addPicture("Image4", "工序管理", NavGlyph::Process, {left + 3 * step, r1}, "Base_GxAct");

    addLinkBlock({
        {"Label5", "放张设定", "Base_FzSetAct"},
        // The material-category rights have no other place in a panel or menu.
        {"Label6", "商品权限", "Base_productPowerAct"},
    });
}
