-- The player's side of the Greeter plug-in. The action part Greet greets
-- Robin, then, a few frames later (once the garden is on screen again after
-- the part's frame), saves a screenshot of it into the player's data folder.
local framesLeft = 0

function greeterScreenshotTick()
  framesLeft = framesLeft - 1
  if framesLeft > 0 then return end
  unregisterEventHandler('mainLoop', 'greeterScreenshotTick')
  local path = localAppDir .. 'garden.png'
  createScreenshot(path)
  print('Demo plug-in: screenshot written to ' .. path)
end

registerActionPart('Greet', function(activeAction, part)
  print('Demo plug-in: Greet ran for ' .. getObject('Characters[Robin]').name)
  framesLeft = 3
  registerEventHandler('mainLoop', 'greeterScreenshotTick')
  return false
end)
