local t = {1, 2.5e-3, 0x1p+4}
for i, v in ipairs(t) do print(i .. "=" .. v) end -- sum
