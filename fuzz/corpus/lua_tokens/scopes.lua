local t = {}
t.a = 1
function t:m(x, ...) return x end
for i = 1, 10 do if i then break end end
print(t.a, "s", [[long]])
