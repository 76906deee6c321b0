-- x - INT(x / 7) * 7 for x = 1 to N, summed in globals, as int_loop.mac.
-- The first line printed is the loop's own time in seconds.
N = tonumber(arg[1])
local start = os.clock()
s = 0
for i = 1, N do
  x = i
  s = s + (x - math.floor(x / 7) * 7)
end
print(os.clock() - start)
print(s)
