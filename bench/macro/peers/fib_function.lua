-- fib(N) by a global function that gives it, as fib_function.mac. The
-- first line printed is its time in seconds.
function fib(n)
  if n < 2 then
    return n
  end
  return fib(n - 1) + fib(n - 2)
end
N = tonumber(arg[1])
local start = os.clock()
r = fib(N)
print(os.clock() - start)
print(r)
