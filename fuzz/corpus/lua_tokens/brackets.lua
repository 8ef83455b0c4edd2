#!/usr/bin/lua
s = [==[ long ]] ]==] --[[ note
]] x = 'it\'s'
