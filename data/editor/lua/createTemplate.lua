-- Run once when the editor starts, after its commands exist. CreateTemplate
-- builds the start of a project made by "New game from a template": the
-- template's pictures are in "graphics" and its font in "fonts" beside the
-- new project when it runs, and the editor's working folder is the project's own.

-- A scene with the template's background and a walkable area over its lower
-- part, the game's first scene.
local function TemplateScene()
    local scene = createObject(eScenes, '', VGameSceneLinks, {flags = 1, name = 'Room'})
    setValue(VSceneSprite, {path = 'graphics/room.png'}, scene)
    setValue(VGameFirstScene, scene, '')
    local ways = createObject(eWaySystems, scene, VSceneWaySystems, {flags = 1, name = 'Walkable area'})
    setValue(VWaySystemBorder, {{x = 20, y = 205}, {x = 620, y = 205}, {x = 620, y = 350}, {x = 20, y = 350}}, ways)
    setValue(VSceneCurrentWaySystem, ways, scene)
    return scene
end

-- A font of the template's font file in a colour: a font colour holds red in
-- its low byte, so -1 (0xFFFFFFFF) is opaque white and -16711681
-- (0xFF00FFFF) opaque yellow.
local function TemplateFont(name, colour)
    local font = createObject(eFonts, '', VGameFontLinks, {flags = 1, name = name})
    setValue(VFontTrueTypeFont, true, font)
    setValue(VFontTrueTypeFontPath, 'fonts/DejaVuSans.ttf', font)
    setValue(VFontSize, 16, font)
    setValue(VFontColor, colour, font)
    -- The table's default spacing suits picture fonts: TrueType letters
    -- would overlap.
    setValue(VFontLetterSpacing, 0, font)
    return font
end

-- What the character says and the dialog's options it offers are drawn in
-- the template's font, the option under the mouse in yellow.
local function TemplateSpeech(hero)
    local speech = TemplateFont('Speech', -1)
    setValue(VCharacterFont, speech, hero)
    setValue(VCharacterInactiveDialogFont, speech, hero)
    setValue(VCharacterActiveDialogFont, TemplateFont('Speech highlighted', -16711681), hero)
end

-- The player's character in that scene, its feet at its position: every
-- walking and standing direction of its outfit shows the template's figure.
local function TemplateCharacter(scene)
    local hero = createObject(eCharacters, '', VGameCharacterLinks, {flags = 1, name = 'Hero'})
    setValue(VCharacterStartScene, scene, hero)
    setValue(VCharacterStartPos, {x = 320, y = 280}, hero)
    local outfit = hero:getLink(VCharacterCurrentOutfit)
    for _, list in ipairs({VOutfitWalkAnimations, VOutfitStandingAnimations}) do
        for _, animation in ipairs(outfit:getLinks(list)) do
            setValue(VAnimationSprites, {{path = 'graphics/hero.png'}}, animation)
            setValue(VAnimationCenter, {x = 20, y = 96}, animation)
        end
    end
    setValue(VGameFirstCharacter, hero, '')
    TemplateSpeech(hero)
end

function CreateTemplate()
    TemplateCharacter(TemplateScene())
end
