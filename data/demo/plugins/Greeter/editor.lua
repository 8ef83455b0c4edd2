-- The editor's side of the Greeter plug-in: the part Greet, offered under
-- "Custom", has no settings; its caption reads "Greet Robin" in English.
registerActionPart('Greet', {group = 'custom'})
translation(2, 'Greet', 'Greet Robin')
