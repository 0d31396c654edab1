/*
 * Turns the kind and shape of a parsed manifest picture into a plain function pointer that takes a
 * cairo context and a Sheet. The lookup walks one table in order: the kind's name is matched
 * first, then either the kind's catch-all drawer is taken or its shapes are searched. Several
 * shapes may share one drawer, which then tells them apart through the Sheet's shape, as
 * drawButton and drawCurtain do. A failed lookup gives null and a message listing the names that
 * would have worked.
 */
#pragma once
// Which drawer draws which kind and shape of picture. A manifest line whose kind or shape is
// not listed here is refused, so a typo cannot slip through as a blank picture.
#include <string>
#include <utility>
#include <vector>

#include "Interface.h"

namespace art {

using DrawFn = void (*)(cairo_t*, const Sheet&);

// One row of the table. The shapes are a vector of pairs and not a map, so the error message lists
// them in the order they are written here.
struct Kind {
    const char* name;
    std::vector<std::pair<std::string, DrawFn>> shapes;
    DrawFn anyShape = nullptr;  // set for kinds whose shape is free text (the title's words)
};

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. Rows that give no third value keep a null anyShape.
inline const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"background",
         {{"bathroom", drawBathroom},
          {"bedroom", drawBedroom},
          {"kitchen", drawKitchen},
          {"dining", drawDining},
          {"study", drawStudy},
          {"bathroom-close", drawBathroomClose},
          {"menu", drawMenu},
          {"levels", drawLevels}}},
        {"curtain",
         {{"frame1", drawCurtain},
          {"frame2", drawCurtain},
          {"frame3", drawCurtain},
          {"frame4", drawCurtain}}},
        {"prop",
         {{"dresser", drawDresser}, {"cabinet", drawCabinet}, {"chair", drawChair}, {"table", drawTable}}},
        {"bin", {{"bin", drawBin}}},
        {"tool",
         {{"sponge", drawSponge},
          {"brush", drawBrush},
          {"vacuum", drawVacuum},
          {"duster", drawDuster},
          {"spray", drawSpray},
          {"jug-right", drawJug},
          {"jug-left", drawJug}}},
        {"rubbish", {{"bottle", drawBottle},       {"roll", drawRoll},         {"sock", drawSock},
                     {"paperball", drawPaperBall}, {"can", drawCan},           {"banana", drawBanana},
                     {"pizzabox", drawPizzaBox},   {"wrapper", drawWrapper},   {"applecore", drawAppleCore},
                     {"juicebox", drawJuiceBox},   {"tissue", drawTissue},     {"cup", drawCup},
                     {"lolly", drawLolly},         {"crayon", drawCrayon},     {"toycar", drawToyCar},
                     {"eggshell", drawEggShell},   {"fishbone", drawFishBone}, {"chipbag", drawChipBag},
                     {"carton", drawCarton},       {"crust", drawCrust}}},
        {"dirt",
         {{"smudge", drawSmudge},
          {"spots", drawSpots},
          {"splat", drawSplat},
          {"dust", drawDust},
          {"drips", drawDrips},
          {"mud", drawMud},
          {"puddle", drawPuddle}}},
        {"button",
         {{"play", drawButton},
          {"menu", drawButton},
          {"next", drawButton},
          {"home", drawButton},
          {"sound-on", drawButton},
          {"sound-off", drawButton},
          {"apps", drawButton},
          {"star", drawButton}}},
        {"card",
         {{"bathroom", drawCard},
          {"bedroom", drawCard},
          {"dining", drawCard},
          {"kitchen", drawCard},
          {"study", drawCard}}},
        {"badge", {{"lock", drawLockBadge}}},
        {"marker", {{"ring", drawMarker}}},
        {"title", {}, drawTitle},
        {"character", {{"child", drawCharacter}}},
        {"eyelids", {{"closed", drawEyelids}}},
        {"particle", {{"dot", drawParticleDot}, {"star", drawParticleStar}}},
    };
    return all;
}

// The drawer for a picture, or null with `why` saying what the manifest got wrong.
inline DrawFn findDrawer(const Picture& p, std::string& why) {
    for (const Kind& kind : kinds()) {
        if (p.kind != kind.name) continue;
        // This test comes before the shape search because such a kind may have an empty shape
        // list, as the title has; the search would refuse every title.
        if (kind.anyShape) return kind.anyShape;
        std::string known;
        for (const auto& [shape, draw] : kind.shapes) {
            if (shape == p.shape) return draw;
            // The list grows while the search runs and is complete by the time no shape has
            // matched. A prop called "sofa" ends with "known: dresser, cabinet, chair, table".
            known += (known.empty() ? "" : ", ") + shape;
        }
        why = "unknown " + p.kind + " shape \"" + p.shape + "\" (known: " + known + ")";
        return nullptr;
    }
    std::string known;
    // The name is wrapped in a std::string because two C strings cannot be joined with a plus.
    for (const Kind& kind : kinds()) known += (known.empty() ? "" : ", ") + std::string(kind.name);
    why = "unknown kind \"" + p.kind + "\" (known: " + known + ")";
    return nullptr;
}

}  // namespace art
