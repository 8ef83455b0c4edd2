a = b
(f)(x)
local x <const> = 5 goto l ::l::
require("m")
